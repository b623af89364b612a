# Windows: each program carries its icon (16 to 256 pixels), version information and manifest;
# both are installed into one folder with what they load (cmake/windows-runtime.cmake), and
# packed by CPack as a per-user NSIS installer and a portable zip of the same files.
enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(vm_vendor "Vote tools team")
set(vm_copyright "Copyright (c) 2026 ${vm_vendor}")
set(vm_descriptions_vote "Vote tally console")
set(vm_descriptions_moodscreen "Mood screen reaction display")
foreach(vm_program IN ITEMS vote moodscreen)
  set(vm_description ${vm_descriptions_${vm_program}})
  set(vm_ico ${CMAKE_CURRENT_BINARY_DIR}/${vm_program}.ico)
  set(vm_manifest ${CMAKE_CURRENT_BINARY_DIR}/${vm_program}.manifest)
  set(pngs ${CMAKE_SOURCE_DIR}/assets/${vm_program}-icon.png)
  foreach(size IN ITEMS 16 24 48 64 128 256)
    list(APPEND pngs ${CMAKE_SOURCE_DIR}/assets/icons/${vm_program}-${size}.png)
  endforeach()
  # Made as the build is configured, and again when a picture changes.
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/windows/make-ico.py ${vm_ico} ${pngs}
    COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pngs}
               ${CMAKE_SOURCE_DIR}/cmake/windows/make-ico.py)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/program.manifest.in ${vm_manifest} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/program.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${vm_program}.rc @ONLY)
  target_sources(${vm_program} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${vm_program}.rc)
  # A desktop program: no console window of its own.
  set_target_properties(${vm_program} PROPERTIES WIN32_EXECUTABLE TRUE)
endforeach()

install(TARGETS vote moodscreen RUNTIME DESTINATION .)
# Signed as CPack installs them for packing, when the environment gives a certificate
# (cmake/windows/sign.cmake); the installer and its uninstaller as NSIS makes them.
set(vm_sign ${CMAKE_SOURCE_DIR}/cmake/windows/sign.cmake)
foreach(vm_program IN ITEMS vote moodscreen)
  install(CODE "execute_process(COMMAND \${CMAKE_COMMAND} -DFILE=\${CMAKE_INSTALL_PREFIX}/${vm_program}.exe
                                -P ${vm_sign} COMMAND_ERROR_IS_FATAL ANY)")
endforeach()
set(CPACK_VM_SIGN_COMMAND "${CMAKE_COMMAND} -DFILE=%1 -P ${vm_sign}")
# The build folder's copies of what the programs load, without their debug sections.
foreach(dll IN LISTS VM_WINDOWS_DLLS)
  get_filename_component(name ${dll} NAME)
  install(FILES ${CMAKE_BINARY_DIR}/${name} DESTINATION .)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/qt.conf DESTINATION .)
foreach(plugin IN LISTS VM_WINDOWS_PLUGINS)
  get_filename_component(folder ${plugin} DIRECTORY)
  install(FILES ${CMAKE_BINARY_DIR}/${plugin} DESTINATION ${folder})
endforeach()
install(FILES ${VM_WINDOWS_TRANSLATIONS} DESTINATION translations)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/copyright DESTINATION . RENAME copyright.txt)


# The licences: the programs' own (MIT) and those of every library shipped with them, as files in
# licenses/ and as the installer's licence page, in Russian on a Russian system (the legal texts of
# the libraries are English only). Windows' own programs read them best with CRLF line ends and
# the installer's page a UTF-8 text with its byte-order mark.
function(vm_windows_text out)
  set(text "")
  foreach(part IN LISTS ARGN)
    file(READ ${part} piece)
    if(part MATCHES "^${CMAKE_SOURCE_DIR}/")  # the project's own texts name versions
      string(CONFIGURE "${piece}" piece @ONLY)
    endif()
    string(APPEND text "${piece}")
  endforeach()
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  string(ASCII 239 187 191 bom)
  file(WRITE ${out} "${bom}${text}")
endfunction()
set(vm_licence_src ${CMAKE_SOURCE_DIR}/cmake/windows/licence)
set(vm_licence_out ${CMAKE_CURRENT_BINARY_DIR}/licence)
set(VERSION ${PROJECT_VERSION})
set(QT_VERSION ${Qt6_VERSION})
file(READ ${VM_MINGW_PREFIX}/.complete BUILT_FROM)
string(REGEX REPLACE ";.*" "" BUILT_FROM "${BUILT_FROM}")
# Debian's notices of the packages the libraries and the runtime were built from.
set(vm_debian_notices libjpeg-turbo=/usr/share/doc/libjpeg62-turbo/copyright
                      mingw-w64=/usr/share/doc/mingw-w64-common/copyright
                      gcc=/usr/share/doc/gcc-mingw-w64-base/copyright)
foreach(notice IN LISTS vm_debian_notices)
  string(REPLACE "=" ";" notice "${notice}")
  list(GET notice 0 name)
  list(GET notice 1 from)
  vm_windows_text(${vm_licence_out}/licenses/${name}.txt ${from})
endforeach()
# The GCC Runtime Library Exception, from Debian's notice of the compiler's runtime.
file(STRINGS /usr/share/doc/gcc-mingw-w64-base/copyright vm_gcc_notice)
set(vm_exception "")
set(vm_in_exception FALSE)
foreach(line IN LISTS vm_gcc_notice)
  if(line MATCHES "^GCC RUNTIME LIBRARY EXCEPTION")
    set(vm_in_exception TRUE)
  elseif(vm_in_exception AND line MATCHES "^[a-z].*:$")
    break()
  endif()
  if(vm_in_exception)
    string(APPEND vm_exception "${line}\n")
  endif()
endforeach()
file(WRITE ${vm_licence_out}/gcc-exception.txt "${vm_exception}")
file(WRITE ${vm_licence_out}/lgpl.txt "\n============================================================================\nGNU LESSER GENERAL PUBLIC LICENSE, version 3 (Qt)\n\n")
file(WRITE ${vm_licence_out}/gpl.txt "\n============================================================================\nGNU GENERAL PUBLIC LICENSE, version 3 (Qt, the GCC runtime)\n\n")
set(vm_libraries ${vm_licence_src}/third-party.txt ${vm_licence_out}/gcc-exception.txt
                 ${vm_licence_out}/lgpl.txt /usr/share/common-licenses/LGPL-3
                 ${vm_licence_out}/gpl.txt /usr/share/common-licenses/GPL-3)
vm_windows_text(${vm_licence_out}/licence-en.txt ${vm_licence_src}/project-en.txt ${vm_libraries})
vm_windows_text(${vm_licence_out}/licence-ru.txt ${vm_licence_src}/project-ru.txt ${vm_libraries})
vm_windows_text(${vm_licence_out}/licenses/vote-moodscreen.txt ${vm_licence_src}/project-en.txt
                ${vm_licence_src}/third-party.txt ${vm_licence_out}/gcc-exception.txt)
vm_windows_text(${vm_licence_out}/licenses/LGPL-3.txt /usr/share/common-licenses/LGPL-3)
vm_windows_text(${vm_licence_out}/licenses/GPL-3.txt /usr/share/common-licenses/GPL-3)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vm_licence_src}/project-en.txt
             ${vm_licence_src}/project-ru.txt ${vm_licence_src}/third-party.txt)
install(DIRECTORY ${vm_licence_out}/licenses DESTINATION .)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME vote-moodscreen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${vm_vendor}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vote tally console and moodscreen reaction display")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY vote-moodscreen)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY vote-moodscreen)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)  # the zip unpacks into a folder of its own
# Start-menu entries: made by the installer's template, with their names in both languages.
set(CPACK_VM_VOTE_EN "${vm_descriptions_vote}")
set(CPACK_VM_VOTE_RU "Голосование")
set(CPACK_VM_MOODSCREEN_EN "${vm_descriptions_moodscreen}")
set(CPACK_VM_MOODSCREEN_RU "Экран настроения")
set(CPACK_VM_LICENCE_EN ${vm_licence_out}/licence-en.txt)
set(CPACK_VM_LICENCE_RU ${vm_licence_out}/licence-ru.txt)
set(CPACK_VM_VERSION4 ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
set(CPACK_VM_COPYRIGHT "${vm_copyright}")
set(CPACK_NSIS_PACKAGE_NAME vote-moodscreen)
set(CPACK_NSIS_DISPLAY_NAME "vote-moodscreen")
set(CPACK_NSIS_INSTALLED_ICON_NAME vote.exe)
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_BINARY_DIR}/vote.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_CURRENT_BINARY_DIR}/vote.ico)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_CONTACT "${vm_vendor}")
# The installer's own template (per user, or for all users with /ALLUSERS; Russian and English).
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake/windows)
include(CPack)

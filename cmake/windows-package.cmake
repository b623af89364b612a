# Windows: each program carries its icon (16 to 256 pixels), version information and manifest;
# both are installed into one folder with what they load (cmake/windows-runtime.cmake), and
# packed by CPack as a per-user NSIS installer and a portable zip of the same files.
enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(vm_vendor "Vote tools team")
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
install(FILES ${VM_WINDOWS_DLLS} ${CMAKE_BINARY_DIR}/qt.conf DESTINATION .)
foreach(plugin IN LISTS VM_WINDOWS_PLUGINS)
  get_filename_component(folder ${plugin} DIRECTORY)
  install(FILES ${VM_MINGW_PREFIX}/plugins/${plugin} DESTINATION ${folder})
endforeach()
install(FILES ${VM_WINDOWS_TRANSLATIONS} DESTINATION translations)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/copyright DESTINATION . RENAME copyright.txt)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME vote-moodscreen)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "${vm_vendor}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vote tally console and moodscreen reaction display")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY vote-moodscreen)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY vote-moodscreen)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)  # the zip unpacks into a folder of its own
# Start-menu entries: the executable and its caption.
set(CPACK_PACKAGE_EXECUTABLES vote "${vm_descriptions_vote}" moodscreen
                              "${vm_descriptions_moodscreen}")
set(CPACK_NSIS_PACKAGE_NAME vote-moodscreen)
set(CPACK_NSIS_DISPLAY_NAME "vote-moodscreen")
set(CPACK_NSIS_INSTALLED_ICON_NAME vote.exe)
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_BINARY_DIR}/vote.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_CURRENT_BINARY_DIR}/vote.ico)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_CONTACT "team@votetools.invalid")
# Per user, without administrator rights: into the user's own programs folder, with the
# uninstaller and the Start-menu entries the user's too. CMake's installer template asks for
# administrator rights and takes an administrator's install for all users: a copy of it here asks
# for none and always installs for the current user.
set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\\\Programs")
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in vm_nsis)
# A 64-bit installer, as the programs are: it runs where they run (and under a 64-bit-only Wine).
string(REPLACE "RequestExecutionLevel admin" "RequestExecutionLevel user\n  Target amd64-unicode"
               vm_nsis "${vm_nsis}")
string(REPLACE "SetShellVarContext all" "SetShellVarContext current" vm_nsis "${vm_nsis}")
string(REPLACE "HKLM \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
               "HKCU \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" vm_nsis
               "${vm_nsis}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/nsis/NSIS.template.in "${vm_nsis}")
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_BINARY_DIR}/nsis)
include(CPack)

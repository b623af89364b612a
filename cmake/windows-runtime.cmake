# What a Windows executable of this build loads besides itself: the cross-built Qt and libjpeg,
# the MinGW C++ runtime, and the Qt plugins the programs use (Qt's deployment tool's choice,
# made here by hand). The build folder gets copies beside the executables, so that they run
# there as they do installed; the install rules take the same lists.
set(vm_win_bin ${VM_MINGW_PREFIX}/bin)
set(vm_win_plugins ${VM_MINGW_PREFIX}/plugins)
set(VM_WINDOWS_DLLS
    ${vm_win_bin}/Qt6Core.dll ${vm_win_bin}/Qt6Gui.dll ${vm_win_bin}/Qt6Widgets.dll
    ${vm_win_bin}/libjpeg-62.dll ${vm_win_bin}/libstdc++-6.dll ${vm_win_bin}/libgcc_s_seh-1.dll
    ${vm_win_bin}/libwinpthread-1.dll)
# The Windows platform, and the styles that draw the controls as Windows itself does (Qt 6.8 has
# them in one plugin: windowsvista on Windows 10, windows11 on Windows 11).
set(VM_WINDOWS_PLUGINS platforms/qwindows.dll styles/qmodernwindowsstyle.dll)
# Qt's own dialogs in Russian.
set(VM_WINDOWS_TRANSLATIONS /usr/share/qt6/translations/qtbase_ru.qm)

if(BUILD_TESTING)
  # The tests also load Qt Test, and write JPEG fixtures with Qt's plugin.
  set(vm_test_dlls ${vm_win_bin}/Qt6Test.dll)
  set(vm_test_plugins platforms/qoffscreen.dll imageformats/qjpeg.dll)
endif()
# The copies lose their debug sections and symbol tables, which the cross-built libraries and
# MinGW's runtime keep (libstdc++ is 24 MB with them, 2 MB without); the package takes these.
function(vm_stripped_copy from to_folder)
  get_filename_component(name ${from} NAME)
  file(MAKE_DIRECTORY ${to_folder})
  if(NOT EXISTS ${to_folder}/${name} OR ${from} IS_NEWER_THAN ${to_folder}/${name})
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${to_folder}/${name} ${from}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endfunction()
foreach(dll IN LISTS VM_WINDOWS_DLLS vm_test_dlls)
  vm_stripped_copy(${dll} ${CMAKE_BINARY_DIR})
endforeach()
foreach(plugin IN LISTS VM_WINDOWS_PLUGINS vm_test_plugins)
  get_filename_component(folder ${plugin} DIRECTORY)
  vm_stripped_copy(${vm_win_plugins}/${plugin} ${CMAKE_BINARY_DIR}/${folder})
endforeach()
file(COPY ${VM_WINDOWS_TRANSLATIONS} DESTINATION ${CMAKE_BINARY_DIR}/translations)
# Qt looks for its plugins and translations beside the executable, not in the build machine's
# prefix it was built for.
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")

# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which
# std::thread and Qt's threads need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(vm_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${vm_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${vm_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${vm_mingw}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# The cross-built Qt and libjpeg live in the toolchain cache; VM_MINGW_PREFIX names it. Without it,
# the recipe itself says where its cache is (and fails with what to run when it is not built).
if(NOT VM_MINGW_PREFIX AND DEFINED ENV{VM_MINGW_PREFIX})
  set(VM_MINGW_PREFIX "$ENV{VM_MINGW_PREFIX}")
endif()
if(NOT VM_MINGW_PREFIX)
  execute_process(
    COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-toolchain" --prefix
    OUTPUT_VARIABLE VM_MINGW_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE vm_rc)
  if(NOT vm_rc EQUAL 0)
    message(FATAL_ERROR "The Windows toolchain is not built: run `bash scripts/setup windows`")
  endif()
endif()
set(VM_MINGW_PREFIX "${VM_MINGW_PREFIX}" CACHE PATH "Cross-built Qt and libjpeg for Windows")
# try_compile projects see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VM_MINGW_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${vm_mingw} ${VM_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

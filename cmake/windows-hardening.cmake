# The Windows executables' hardening, as far as Debian 12's MinGW-w64 (GCC 12, binutils 2.40)
# has it: address space layout randomisation with 64-bit entropy, data never executed, and the
# terminal-server awareness that keeps Windows' compatibility layer for old programs away;
# in optimised builds the stack protector and fortified C library calls, whose checks come from
# GCC's libssp, linked in statically so that no DLL more ships. Control Flow Guard (-mguard=cf)
# needs GCC 13 or later: this compiler does not know it.
add_link_options(-Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va -Wl,--tsaware)
set(vm_optimised_types Release RelWithDebInfo MinSizeRel)
if(CMAKE_BUILD_TYPE IN_LIST vm_optimised_types)
  add_compile_options(-fstack-protector-strong -D_FORTIFY_SOURCE=2)
  link_libraries(-l:libssp.a)
endif()

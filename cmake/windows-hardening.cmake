# The Windows executables' hardening, as far as Debian's MinGW-w64 has it: address space layout
# randomisation with 64-bit entropy, data never executed, and the terminal-server awareness that
# keeps Windows' compatibility layer for old programs away; in optimised builds the stack protector
# and fortified C library calls, whose checks come from GCC's libssp, linked in statically so that
# no DLL more ships.
add_link_options(-Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va -Wl,--tsaware)
set(vm_optimised_types Release RelWithDebInfo MinSizeRel)
if(CMAKE_BUILD_TYPE IN_LIST vm_optimised_types)
  add_compile_options(-fstack-protector-strong -D_FORTIFY_SOURCE=2)
  link_libraries(-l:libssp.a)
endif()
# Control Flow Guard (indirect calls checked against the image's table of call targets), with a
# compiler and linker that make it: -mguard=cf compiled and linked. Debian 13's GCC 14 and
# binutils 2.44 for MinGW-w64 do not know the option, and its C runtime has no load configuration
# to carry the table. The packaging test checks the executables' guard flags against this.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -mguard=cf)
set(CMAKE_REQUIRED_LINK_OPTIONS -mguard=cf)
check_cxx_source_compiles("int main() { return 0; }" VM_CONTROL_FLOW_GUARD)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(VM_CONTROL_FLOW_GUARD)
  add_compile_options(-mguard=cf)
  add_link_options(-mguard=cf)
endif()

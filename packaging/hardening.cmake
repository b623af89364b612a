# Debian's hardening flags, as dpkg-buildflags gives a package (with bind-now: lintian asks for
# it), for optimised builds on Linux: stack protector, fortified C library calls, read-only
# relocations bound at start. The build type keeps its own optimisation and debug information;
# the sanitizer builds keep theirs (fortified calls would hide what AddressSanitizer looks for), and
# so does a build without optimisation, where fortified calls do not exist.
set(vm_optimised_types Release RelWithDebInfo MinSizeRel)
if(NOT WIN32 AND NOT CMAKE_CROSSCOMPILING AND NOT VM_SANITIZE
   AND CMAKE_BUILD_TYPE IN_LIST vm_optimised_types)
  find_program(VM_DPKG_BUILDFLAGS dpkg-buildflags)
  if(VM_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      # From the source folder, so that its file-prefix map makes the build's paths relative.
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${VM_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-(O.*|g)$")
      if(kind STREQUAL LDFLAGS)
        add_link_options(${flags})
      else()
        add_compile_options(${flags})
      endif()
    endforeach()
  else()
    message(WARNING "dpkg-buildflags not found: built without Debian's hardening flags")
  endif()
endif()

# Signs one Windows executable in place with Authenticode, when the environment gives a
# certificate: VM_SIGN_PKCS12 names a PKCS#12 file (.pfx, .p12) with the key, VM_SIGN_PASSWORD its
# password, VM_SIGN_TIMESTAMP a time-stamping server's address (optional). Without a certificate
# it says so and leaves the file as it is.
#   cmake -DFILE=path.exe -P sign.cmake
if(NOT DEFINED ENV{VM_SIGN_PKCS12} OR "$ENV{VM_SIGN_PKCS12}" STREQUAL "")
  message(STATUS "Not signed (no certificate given in VM_SIGN_PKCS12): ${FILE}")
  return()
endif()
find_program(VM_OSSLSIGNCODE osslsigncode)
if(NOT VM_OSSLSIGNCODE)
  message(FATAL_ERROR "VM_SIGN_PKCS12 is set but osslsigncode is not installed")
endif()
set(vm_sign_args sign -pkcs12 "$ENV{VM_SIGN_PKCS12}" -n vote-moodscreen -h sha256)
if(DEFINED ENV{VM_SIGN_PASSWORD})
  list(APPEND vm_sign_args -pass "$ENV{VM_SIGN_PASSWORD}")
endif()
if(DEFINED ENV{VM_SIGN_TIMESTAMP} AND NOT "$ENV{VM_SIGN_TIMESTAMP}" STREQUAL "")
  list(APPEND vm_sign_args -ts "$ENV{VM_SIGN_TIMESTAMP}")
endif()
file(REMOVE "${FILE}.signed")
execute_process(COMMAND ${VM_OSSLSIGNCODE} ${vm_sign_args} -in "${FILE}" -out "${FILE}.signed"
                OUTPUT_QUIET RESULT_VARIABLE vm_rc)
if(NOT vm_rc EQUAL 0)
  file(REMOVE "${FILE}.signed")
  message(FATAL_ERROR "osslsigncode could not sign ${FILE}")
endif()
file(RENAME "${FILE}.signed" "${FILE}")
message(STATUS "Signed: ${FILE}")

# PALVINOR_SANITIZE builds everything in this tree with the named sanitizers
# (`address,undefined` or `thread`), for the test runs in build-asan and
# build-tsan (scripts/test-sanitizers). Undefined behaviour aborts instead of
# printing and going on, so a test that hits it fails.
set(PALVINOR_SANITIZE "" CACHE STRING
  "Sanitizers to build with: empty, address,undefined, or thread")

if(PALVINOR_SANITIZE)
  if(PALVINOR_SANITIZE MATCHES "thread" AND PALVINOR_SANITIZE MATCHES "address")
    message(FATAL_ERROR "PALVINOR_SANITIZE: thread and address cannot be combined")
  endif()
  set(_sanitize_flags -fsanitize=${PALVINOR_SANITIZE} -fno-omit-frame-pointer)
  if(PALVINOR_SANITIZE MATCHES "undefined")
    list(APPEND _sanitize_flags -fno-sanitize-recover=undefined)
  endif()
  # -O1 with line tables only (-g1, still enough for file:line in reports)
  # halves the instrumented compile against the -O2 -g default.
  # At -O1 with instrumentation g++ 12 warns falsely inside <regex>
  # (maybe-uninitialized in its automaton); the normal build keeps the warning.
  add_compile_options(${_sanitize_flags} -O1 -g1 -Wno-maybe-uninitialized)
  add_link_options(${_sanitize_flags})
endif()

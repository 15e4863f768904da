# Options shared by every target of the project: one place for warnings, floating-point rules and
# sanitizers, so that no target builds differently by accident.
function(termflag_set_options target)
  target_compile_features(${target} PUBLIC cxx_std_17)
  # One include root for the whole tree: every project header is named by its path under src/.
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # The physics and geometry must give the same bits on every build: no fused multiply-add
    # contraction, and never -ffast-math.
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -ffp-contract=off)
    if(TERMFLAG_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(TERMFLAG_SANITIZE)
      target_compile_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow
                                               -fno-sanitize-recover=all
                                               -fno-omit-frame-pointer)
      target_link_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow)
    endif()
    # The program's errors are exceptions; emscripten leaves catching them off unless told.
    if(EMSCRIPTEN)
      target_compile_options(${target} PRIVATE -fexceptions)
      target_link_options(${target} PRIVATE -fexceptions)
    endif()
    # Coverage for libFuzzer in every target; only the fuzz targets link its driver.
    if(TERMFLAG_FUZZ)
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
      target_link_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  endif()
endfunction()

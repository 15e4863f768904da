# The mingw sysroot has no GoogleTest: build it for the target from the source tree that Debian's
# googletest package installs, and offer the same GTest::gtest_main target as find_package(GTest).
execute_process(COMMAND dpkg -L googletest OUTPUT_VARIABLE googletest_files RESULT_VARIABLE dpkg_result)
string(REGEX MATCH "[^\n]*/googletest/googletest/CMakeLists.txt\n" googletest_lists "${googletest_files}")
if(NOT dpkg_result EQUAL 0 OR NOT googletest_lists)
  message(FATAL_ERROR "GoogleTest sources not found: apt-get install googletest")
endif()
string(STRIP "${googletest_lists}" googletest_lists)
# The distribution lies above googletest/: configured from there, it sets the version.
get_filename_component(googletest_dir "${googletest_lists}" DIRECTORY)
get_filename_component(googletest_dir "${googletest_dir}" DIRECTORY)

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${googletest_dir} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
if(NOT TARGET GTest::gtest_main)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()

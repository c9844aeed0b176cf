# GoogleTest, the emulator for 32-bit programs, and the function that declares a test program.

# Built from Debian's sources, because the packaged libraries serve neither i386 nor the sanitizers.
add_library(gtest STATIC ${ZOEPCM_GOOGLETEST_DIR}/src/gtest-all.cc ${ZOEPCM_GOOGLETEST_DIR}/src/gtest_main.cc)
target_include_directories(gtest SYSTEM PUBLIC ${ZOEPCM_GOOGLETEST_DIR}/include PRIVATE ${ZOEPCM_GOOGLETEST_DIR})
target_compile_options(gtest PRIVATE -w)

# What to put in front of a built program to run it: nothing, unless the kernel refuses 32-bit programs.
set(ZOEPCM_RUNNER "")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    include(CheckCSourceRuns)
    check_c_source_runs("int main(void) { return 0; }" ZOEPCM_KERNEL_RUNS_I386)
    if(NOT ZOEPCM_KERNEL_RUNS_I386)
        set(ZOEPCM_RUNNER qemu-i386 -cpu max)
    endif()
endif()

# zoepcm_test(<name> [INTERNAL] <source>...) makes the program test_<name> and the test <name>.
# It calls the shared library as a driver would; with INTERNAL it links the objects and sees hidden code too.
function(zoepcm_test name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG INTERNAL "" "")
    add_executable(test_${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(test_${name} PRIVATE test_support $<IF:$<BOOL:${ARG_INTERNAL}>,zoepcm_objects,zoepcm>)
    if(ARG_INTERNAL)
        target_sources(test_${name} PRIVATE $<TARGET_OBJECTS:zoepcm_objects>)
    endif()
    set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${ZOEPCM_RUNNER} $<TARGET_FILE:test_${name}> --gtest_brief=1)
endfunction()

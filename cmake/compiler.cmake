# Language level, warnings and arithmetic, the same for the library and everything built beside it.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 99)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_CHECKED "-O1 -g1")
set(CMAKE_CXX_FLAGS_CHECKED "-O1 -g1 -D_GLIBCXX_ASSERTIONS")

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Werror)

# A fused multiply-add rounds once where the other target rounds twice, and the bits would differ.
add_compile_options(-ffp-contract=off)

# Without this, 32-bit programs cannot list or examine files on file systems with 64-bit inode numbers.
add_compile_definitions(_FILE_OFFSET_BITS=64)

set(ZOEPCM_SANITIZERS "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them")
if(ZOEPCM_SANITIZERS)
    add_compile_options(-fsanitize=${ZOEPCM_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # The instrumentation misleads this warning; the other builds keep it.
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
    add_link_options(-fsanitize=${ZOEPCM_SANITIZERS})
endif()

# Tables of thousands of powers and logarithms are computed at compile time.
add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,Clang>:-fconstexpr-steps=100000000>)

# An instrumented loop cannot be vectorised, whatever its pragma asks.
add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,Clang>:-Wno-pass-failed>)

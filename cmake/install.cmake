# The library with its links, the headers, a pkg-config file and a CMake package.
#
# Each target gets a library folder of its own, so that both can live under one prefix. The x86-64 library
# goes to Debian's multiarch folder. Debian looks for 32-bit libraries under /usr/local only in lib itself
# (ld.so.conf names /usr/local/lib, and the biarch loader of g++-multilib adds /lib32 and /usr/lib32), so the
# i386 library goes there rather than to lib/i386-linux-gnu.
if(NOT DEFINED CMAKE_INSTALL_LIBDIR)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(default_libdir lib/x86_64-linux-gnu)
    else()
        set(default_libdir lib)
    endif()
    set(CMAKE_INSTALL_LIBDIR ${default_libdir} CACHE PATH "Object code libraries (LIBDIR)")
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# An install as root leaves its list of the files installed owned by root, and an install by the folder's
# owner could not write the list again. The owner may remove it, so the install begins by doing so.
install(CODE "file(REMOVE \"${PROJECT_BINARY_DIR}/install_manifest.txt\")")

install(TARGETS zoepcm EXPORT zoepcm INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/zoepcm TYPE INCLUDE)

# The version file also refuses a package whose pointers have another size, so that a 32-bit consumer passes
# over the x86-64 package and finds its own.
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/zoepcm)
install(EXPORT zoepcm NAMESPACE zoepcm:: FILE zoepcmConfig.cmake DESTINATION ${package_dir})
write_basic_package_version_file(zoepcmConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zoepcmConfigVersion.cmake DESTINATION ${package_dir})

# The pkg-config file names absolute folders. They are known only when installing, since
# `cmake --install --prefix` may choose another tree than the one configured, so the file is written then.
set(pc_folder ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(prefix @prefix@) # left for the second pass
configure_file(cmake/zoepcm.pc.in zoepcm.pc.in @ONLY)
# A relative prefix is taken from the folder where the install runs, as the other files are.
install(CODE "
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    cmake_path(ABSOLUTE_PATH prefix NORMALIZE)
    set(pc_file \"\$ENV{DESTDIR}\${prefix}/${pc_folder}/zoepcm.pc\")
    message(STATUS \"Installing: \${pc_file}\")
    configure_file(\"${PROJECT_BINARY_DIR}/zoepcm.pc.in\" \"\${pc_file}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc_file}\")
")

# The library with its links, the headers, a pkg-config file and a CMake package.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS zoepcm EXPORT zoepcm INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/zoepcm TYPE INCLUDE)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/zoepcm)
install(EXPORT zoepcm NAMESPACE zoepcm:: FILE zoepcmConfig.cmake DESTINATION ${package_dir})
write_basic_package_version_file(zoepcmConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zoepcmConfigVersion.cmake DESTINATION ${package_dir})

# The file finds its tree from its own place, so that `cmake --install --prefix` works too.
file(RELATIVE_PATH headers_from_library ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/zoepcm.pc.in zoepcm.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zoepcm.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

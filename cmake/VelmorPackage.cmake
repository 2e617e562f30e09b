include(CMakePackageConfigHelpers)

set(VELMOR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Velmor3D)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/VelmorUtils/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Velmor3D/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS VelmorUtils Velmor3D EXPORT Velmor3DTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT Velmor3DTargets NAMESPACE Velmor3D:: DESTINATION ${VELMOR_CMAKE_DIR})
# The OpenGL plug-in beside the engine library, where Root::LoadPlugin looks first.
if(TARGET Lumenplug)
    install(TARGETS Lumenplug LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/Velmor3DConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/Velmor3DConfig.cmake
                              INSTALL_DESTINATION ${VELMOR_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/Velmor3DConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/Velmor3DConfig.cmake ${PROJECT_BINARY_DIR}/Velmor3DConfigVersion.cmake
        DESTINATION ${VELMOR_CMAKE_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/FindFreeImage.cmake DESTINATION ${VELMOR_CMAKE_DIR})

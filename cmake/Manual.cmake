# The user manual (docs/manual: the pages of each language and their pictures; not the drive scripts
# that make the pictures). The build folder gets a copy at the place an installed prefix has it,
# share/doc/dovuvavarovod/manual, so the program run from the build folder (it looks there when a
# folder above its own holds CMakeCache.txt) shows the same manual the package installs.
set(DVV_MANUAL_SOURCE ${PROJECT_SOURCE_DIR}/docs/manual)
set(DVV_MANUAL_BUILD ${CMAKE_BINARY_DIR}/share/doc/dovuvavarovod/manual)
# A page or picture added, changed or removed reconfigures and copies again.
file(GLOB_RECURSE DVV_MANUAL_FILES CONFIGURE_DEPENDS
     ${DVV_MANUAL_SOURCE}/*.md ${DVV_MANUAL_SOURCE}/*.png ${DVV_MANUAL_SOURCE}/*.jpg ${DVV_MANUAL_SOURCE}/*.svg)
list(FILTER DVV_MANUAL_FILES EXCLUDE REGEX "/docs/manual/shots/")
string(MD5 DVV_MANUAL_LIST "${DVV_MANUAL_FILES}")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/share/doc/dovuvavarovod/manual.stamp
    COMMAND ${CMAKE_COMMAND} -DSRC=${DVV_MANUAL_SOURCE} -DDST=${DVV_MANUAL_BUILD} -DLIST=${DVV_MANUAL_LIST}
            -P ${PROJECT_SOURCE_DIR}/cmake/CopyManual.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/share/doc/dovuvavarovod/manual.stamp
    DEPENDS ${DVV_MANUAL_FILES} ${PROJECT_SOURCE_DIR}/cmake/CopyManual.cmake
    COMMENT "Copying the user manual")
add_custom_target(dvv_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/share/doc/dovuvavarovod/manual.stamp)

include(GNUInstallDirs)
# <prefix>/share/doc/dovuvavarovod/manual: the program finds it from its own place (../share/doc/...).
install(DIRECTORY ${DVV_MANUAL_BUILD}/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/manual)

# cmake -DSRC=docs/manual -DDST=build/share/doc/dovuvavarovod/manual -P CopyManual.cmake
# A fresh copy of the manual's pages and pictures (a removed page does not linger); an empty folder
# when the source has no manual.
file(REMOVE_RECURSE ${DST})
file(MAKE_DIRECTORY ${DST})
if(EXISTS ${SRC})
    file(COPY ${SRC}/ DESTINATION ${DST}
         FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "*.jpg" PATTERN "*.svg"
         PATTERN "shots" EXCLUDE)
endif()

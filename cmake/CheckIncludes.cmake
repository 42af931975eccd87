# Run as a script (cmake -DLIST=FILE -P CheckIncludes.cmake, FILE holding the sources as a
# CMake list): fails when a source includes a path that climbs out of its folder or starts
# at the root, which would step around the layer include folders of cmake/Layers.cmake.
file(READ ${LIST} SOURCES)
set(bad "")
foreach(file IN LISTS SOURCES)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](/|[^\">]*\\.\\./)")
  foreach(line IN LISTS lines)
    string(APPEND bad "\n  ${file}: ${line}")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "an include climbs out of its layer's folder; name the file from its layer "
                      "(\"match/pitch.h\") instead:${bad}")
endif()

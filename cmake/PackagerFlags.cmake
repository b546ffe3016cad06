# A packager passes CPPFLAGS, CXXFLAGS and LDFLAGS in the environment, as
# dpkg-buildflags exports them. CMake reads CPPFLAGS nowhere, and CXXFLAGS
# and LDFLAGS only at the first configure of a tree, into flags that stand
# before the build type's, so that our -O3 would win over a packager's -O2.
# So they are taken here, before project(), at every configure whose
# environment sets them (set and empty clears them), kept in the cache for
# the configures that follow, and hidden from CMake's own reading.
# cmake/BuildFlags.cmake puts them last on every compile and link line.
foreach(name CPPFLAGS CXXFLAGS LDFLAGS)
  if(DEFINED ENV{${name}})
    set(QUARVEL_PACKAGER_${name} "$ENV{${name}}" CACHE STRING
        "The packager's ${name}, from the environment of the last configure that set it" FORCE)
    unset(ENV{${name}})
  endif()
endforeach()

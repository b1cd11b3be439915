# cmake -DSOURCE=data -DTARGET=build/share/zova -P CopyShippedData.cmake:
# the shipped data of the source tree into the build tree (nothing when the
# source tree has none yet).
if(IS_DIRECTORY "${SOURCE}")
  file(COPY "${SOURCE}/" DESTINATION "${TARGET}")
else()
  file(MAKE_DIRECTORY "${TARGET}")
endif()

# Copies what the image and sound generators of another build wrote into its game folder FROM (the
# data folder, the window icon, the menu icons) into the game folder TO.
#   cmake -DFROM=GAME_DIR -DTO=GAME_DIR -P copy_generated_data.cmake
# Refuses a folder whose generators did not finish: half a data folder would pass for a whole one.
foreach(stamp tools/imagegen/images.stamp tools/soundgen/sounds.stamp)
  if(NOT EXISTS "${FROM}/../${stamp}")
    message(FATAL_ERROR "${FROM} is not a finished build's game folder (no ${stamp} beside it)")
  endif()
endforeach()
file(COPY "${FROM}/data" "${FROM}/icons" "${FROM}/icon.ico" "${FROM}/palmora.png" DESTINATION "${TO}")

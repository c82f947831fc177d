# Takes the software centres' screenshots with the simulator: cmake -DSIM=... -DGAME_DIR=... -DOUT_DIR=...
# -P screenshots.cmake. Each shot is a fresh player in a folder of its own, so the pictures never
# depend on what ran before; the names are the ones the metainfo file lists.
foreach(shot "level-07;7;330" "level-60;60;330")
  list(GET shot 0 name)
  list(GET shot 1 level)
  list(GET shot 2 frame)
  set(user ${OUT_DIR}/user-${name})
  file(REMOVE_RECURSE ${user})
  execute_process(
    COMMAND ${SIM} --game-dir ${GAME_DIR} --user-dir ${user} --seed 7 --level ${level} --frames ${frame}
            --script ${CMAKE_CURRENT_LIST_DIR}/screenshot-level.txt --shot ${frame}:${OUT_DIR}/${name}.png
    RESULT_VARIABLE rc OUTPUT_QUIET)
  file(REMOVE_RECURSE ${user})
  if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT_DIR}/${name}.png)
    message(FATAL_ERROR "screenshot ${name} failed (${rc})")
  endif()
endforeach()

# Installs the build into a fresh prefix, checks that everything landed where a desktop expects
# it, and starts the installed game headless, from an unrelated folder and without --assets, with
# a one-line script: it must find its assets from its own path.
#
# Each run installs into a prefix of its own under RUNS, made with a random name that no other
# run holds (two ctest runs may share one build folder), and removes it at the end, failed or not.
foreach(attempt RANGE 20)
  string(RANDOM LENGTH 12 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 name)
  set(PREFIX ${RUNS}/prefix-${name})
  if(NOT EXISTS ${PREFIX})
    break()
  endif()
endforeach()
if(EXISTS ${PREFIX})
  message(FATAL_ERROR "no free install prefix under ${RUNS}")
endif()
file(MAKE_DIRECTORY ${PREFIX})

# Ends the check with an error after removing this run's prefix.
function(fail text)
  file(REMOVE_RECURSE ${PREFIX})
  message(FATAL_ERROR "${text}")
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  fail("cmake --install failed:\n${err}")
endif()
foreach(file
    ${BINDIR}/tundrel
    ${DATADIR}/tundrel/config/level.json
    ${DATADIR}/tundrel/sprites/cat_red_0.svg
    ${DATADIR}/tundrel/sounds/music_bg.wav
    ${DATADIR}/tundrel/fonts/Quicksand-Bold.ttf
    ${DATADIR}/applications/tundrel.desktop
    ${DATADIR}/icons/hicolor/scalable/apps/tundrel.svg)
  if(NOT EXISTS ${PREFIX}/${file})
    fail("the install has no ${file}")
  endif()
endforeach()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${PREFIX}/${DATADIR}/applications/tundrel.desktop
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    fail("the menu entry does not validate:\n${out}")
  endif()
endif()

file(MAKE_DIRECTORY ${PREFIX}/elsewhere)
file(WRITE ${PREFIX}/elsewhere/script.txt "expect_scene MainMenu\n")
execute_process(COMMAND ${PREFIX}/${BINDIR}/tundrel --headless --data-dir ${PREFIX}/elsewhere/data --script script.txt
                WORKING_DIRECTORY ${PREFIX}/elsewhere
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
if(NOT result EQUAL 0)
  fail("the installed game did not start from ${PREFIX}/${BINDIR} (exit ${result}):\n${out}")
endif()
file(REMOVE_RECURSE ${PREFIX})

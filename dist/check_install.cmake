# Installs the build into a fresh PREFIX, checks that everything landed where a desktop expects
# it, and starts the installed game headless, from an unrelated folder and without --assets, with
# a one-line script: it must find its assets from its own path.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${err}")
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
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${PREFIX}/${DATADIR}/applications/tundrel.desktop
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the menu entry does not validate:\n${out}")
  endif()
endif()

file(MAKE_DIRECTORY ${PREFIX}/elsewhere)
file(WRITE ${PREFIX}/elsewhere/script.txt "expect_scene MainMenu\n")
execute_process(COMMAND ${PREFIX}/${BINDIR}/tundrel --headless --data-dir ${PREFIX}/elsewhere/data --script script.txt
                WORKING_DIRECTORY ${PREFIX}/elsewhere
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed game did not start from ${PREFIX}/${BINDIR} (exit ${result}):\n${out}")
endif()

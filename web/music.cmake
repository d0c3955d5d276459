# Packs the page's background music as Ogg Vorbis, a tenth of its WAV's size, which the page's
# SDL2_mixer reads with its built-in decoder: encodes the desktop build's WAV when it is newer than
# the last encoding, puts the result among the page's assets in place of the WAV and points the
# audio list at it. Fails the build when the encoder fails or the list does not name the WAV.
#   cmake -DOGGENC=path -DWAV=music.wav -DOGG=encoded.ogg -DASSETS=assets-folder -P music.cmake

if(NOT EXISTS "${OGG}" OR "${WAV}" IS_NEWER_THAN "${OGG}")
  # Written aside and moved into place, so an interrupted encoding is never taken for a finished one.
  execute_process(COMMAND "${OGGENC}" --quiet --quality 3 --output "${OGG}.part" "${WAV}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "oggenc could not encode ${WAV}")
  endif()
  file(RENAME "${OGG}.part" "${OGG}")
endif()

get_filename_component(name "${WAV}" NAME_WE)
file(REMOVE "${ASSETS}/sounds/${name}.wav")
file(COPY_FILE "${OGG}" "${ASSETS}/sounds/${name}.ogg")

set(list "${ASSETS}/config/audio.json")
file(READ "${list}" text)
string(FIND "${text}" "\"sounds/${name}.wav\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${list} does not name sounds/${name}.wav")
endif()
string(REPLACE "\"sounds/${name}.wav\"" "\"sounds/${name}.ogg\"" text "${text}")
file(WRITE "${list}" "${text}")

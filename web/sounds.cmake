# Packs the page's sounds as Ogg Vorbis, a tenth of their WAV's size, which the page's SDL2_mixer
# reads with its built-in decoder: encodes each of the desktop build's WAVs when it is newer than
# its last encoding, puts the results among the page's assets in place of the WAVs and points the
# audio list at them. The music takes a lower quality than the short effects, whose attacks need
# the bits. Fails the build when the encoder fails or the list does not name a WAV.
#   cmake -DOGGENC=path -DSOUNDS=wav-folder -DENCODED=ogg-folder -DASSETS=assets-folder -P sounds.cmake

file(GLOB wavs "${SOUNDS}/*.wav")
if(NOT wavs)
  message(FATAL_ERROR "${SOUNDS} holds no WAV sounds")
endif()
file(MAKE_DIRECTORY "${ENCODED}" "${ASSETS}/sounds")
set(list "${ASSETS}/config/audio.json")
file(READ "${list}" text)

foreach(wav ${wavs})
  get_filename_component(name "${wav}" NAME_WE)
  set(ogg "${ENCODED}/${name}.ogg")
  set(quality 4)
  if(name STREQUAL "music_bg")
    set(quality 3)
  endif()
  if(NOT EXISTS "${ogg}" OR "${wav}" IS_NEWER_THAN "${ogg}")
    # Written aside and moved into place, so an interrupted encoding is never taken for a finished one.
    execute_process(COMMAND "${OGGENC}" --quiet --quality ${quality} --output "${ogg}.part" "${wav}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "oggenc could not encode ${wav}")
    endif()
    file(RENAME "${ogg}.part" "${ogg}")
  endif()
  file(REMOVE "${ASSETS}/sounds/${name}.wav")
  file(COPY_FILE "${ogg}" "${ASSETS}/sounds/${name}.ogg")
  string(FIND "${text}" "\"sounds/${name}.wav\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${list} does not name sounds/${name}.wav")
  endif()
  string(REPLACE "\"sounds/${name}.wav\"" "\"sounds/${name}.ogg\"" text "${text}")
endforeach()
file(WRITE "${list}" "${text}")

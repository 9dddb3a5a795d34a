# Collects the manifests of every sound cooker under assets/ and, once the
# assets folder is fully read, adds the target np_sounds that builds all
# sounds: the cookers write PCM into NP_SOUND_PCM, and np_soundindex packs it
# as Ogg Vorbis into NP_ASSET_OUT/sounds with index.tsv for the asset loader.
include_guard(GLOBAL)

function(np_add_sound_manifest target manifest)
  set_property(GLOBAL APPEND PROPERTY NP_SOUND_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY NP_SOUND_MANIFESTS ${manifest})
endfunction()

set_property(GLOBAL PROPERTY NP_SOUNDS_DOC ${CMAKE_CURRENT_LIST_DIR}/../docs/sounds.md)

function(_np_define_sound_index)
  get_property(_targets GLOBAL PROPERTY NP_SOUND_TARGETS)
  get_property(_manifests GLOBAL PROPERTY NP_SOUND_MANIFESTS)
  get_property(_doc GLOBAL PROPERTY NP_SOUNDS_DOC)
  set(_index ${NP_ASSET_OUT}/sounds/index.tsv)
  add_custom_command(
    OUTPUT ${_index}
    BYPRODUCTS ${NP_SOUNDS_DECODED}
    COMMAND np_soundindex --pcm ${NP_SOUND_PCM} --sounds ${NP_ASSET_OUT}/sounds --out ${_index}
            --decoded ${NP_SOUNDS_DECODED} --jobs 3 ${_manifests}
    DEPENDS ${_manifests} np_soundindex
    COMMENT "Packing the sounds"
    VERBATIM)
  add_custom_target(np_sounds ALL DEPENDS ${_index})
  add_dependencies(np_sounds ${_targets})
  # Rewrites docs/sounds.md in the source tree; run it after changing a sound.
  add_custom_target(np_sounds_doc
    COMMAND np_soundindex --pcm ${NP_SOUND_PCM} --sounds ${NP_ASSET_OUT}/sounds --out ${_index}
            --decoded ${NP_SOUNDS_DECODED} --markdown ${_doc} --jobs 3 ${_manifests}
    COMMENT "Writing docs/sounds.md"
    VERBATIM)
  add_dependencies(np_sounds_doc np_sounds)
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_LIST_DIR} CALL _np_define_sound_index)

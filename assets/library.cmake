# The asset library's cook step. Folders under assets/ that generate a family
# of pictures (and clips) include this file and call np_asset_generator();
# once the whole tree is read, np_assets_cooked cooks the hand-made sources
# (assets/clips, assets/pictures) together with every generated family into
# NP_ASSET_OUT.
include_guard(GLOBAL)

# np_asset_generator(NAME COMMAND cmd args... DEPENDS files-or-targets...)
# The command runs with `--out DIR` appended; DIR is emptied first and must
# receive DIR/pictures/**/*.svg and, if any, DIR/clips/*.clip.
function(np_asset_generator name)
  cmake_parse_arguments(G "" "" "COMMAND;DEPENDS" ${ARGN})
  if(NOT G_COMMAND)
    message(FATAL_ERROR "np_asset_generator(${name}): COMMAND is missing")
  endif()
  set(_dir ${CMAKE_BINARY_DIR}/assets-gen/${name})
  set(_stamp ${CMAKE_BINARY_DIR}/assets-gen/${name}.stamp)
  add_custom_command(
    OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${_dir}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
    COMMAND ${G_COMMAND} --out ${_dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${G_DEPENDS}
    COMMENT "Generating the asset family ${name}"
    VERBATIM)
  add_custom_target(np_gen_${name} DEPENDS ${_stamp})
  set_property(GLOBAL APPEND PROPERTY NP_ASSET_GENERATORS ${name})
  set_property(GLOBAL PROPERTY NP_ASSET_GEN_DIR_${name} ${_dir})
  set_property(GLOBAL PROPERTY NP_ASSET_GEN_STAMP_${name} ${_stamp})
endfunction()

set_property(GLOBAL PROPERTY NP_ASSET_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR})

function(_np_define_asset_cook)
  get_property(_root GLOBAL PROPERTY NP_ASSET_SOURCE_ROOT)
  get_property(_gens GLOBAL PROPERTY NP_ASSET_GENERATORS)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${_root}/clips/*.clip ${_root}/pictures/*.svg)
  set(_args --out ${NP_ASSET_OUT} --root ${_root})
  set(_deps ${_sources} np_assetcook)
  foreach(_g ${_gens})
    get_property(_dir GLOBAL PROPERTY NP_ASSET_GEN_DIR_${_g})
    get_property(_stamp GLOBAL PROPERTY NP_ASSET_GEN_STAMP_${_g})
    list(APPEND _args --gen ${_g} ${_dir})
    list(APPEND _deps ${_stamp})
  endforeach()
  set(_index ${NP_ASSET_OUT}/library.txt)
  add_custom_command(
    OUTPUT ${_index}
    COMMAND np_assetcook ${_args}
    DEPENDS ${_deps}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Cooking clips and pictures"
    VERBATIM)
  add_custom_target(np_assets_cooked ALL DEPENDS ${_index})
  foreach(_g ${_gens})
    add_dependencies(np_assets_cooked np_gen_${_g})
  endforeach()
  # The whole cooked folder: sounds come with it when their cookers exist.
  if(TARGET np_sounds)
    add_dependencies(np_assets_cooked np_sounds)
  endif()
endfunction()

# At the end of the top-level folder, so generators and the sound cookers
# anywhere under assets/ are known by then.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _np_define_asset_cook)

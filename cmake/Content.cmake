# Content: vestrel_pack turns content/ into the files the client loads.
#
# - Every folder below content/bundles whose name contains "bundle" is one bundle, named by its
#   path below content/bundles ("unitbundle", "quest/dailybundle"); it becomes the bundle file
#   ${VESTREL_STREAMING_ASSETS_DIR}/AssetBundles/<name>. Folders inside a bundle folder belong to
#   it; other folders ("quest") only group bundles.
# - content/resources becomes one archive, embedded into every program that links the game
#   library (the generated ResourceArchive.cpp joins vestrel_game).
#
# Each output depends on the files of its folder and on the tool, and the globs are re-checked at
# build time, so adding, changing or removing a content file repacks what it belongs to.

set(VESTREL_CONTENT_DIR ${PROJECT_SOURCE_DIR}/content)
set(VESTREL_STREAMING_ASSETS_DIR ${PROJECT_BINARY_DIR}/StreamingAssets)

set(VESTREL_BUNDLE_FILES)
file(GLOB_RECURSE content_bundle_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS
     ${VESTREL_CONTENT_DIR}/bundles/*)
foreach(dir ${content_bundle_dirs})
  if(NOT IS_DIRECTORY ${dir})
    continue()
  endif()
  file(RELATIVE_PATH name ${VESTREL_CONTENT_DIR}/bundles ${dir})
  string(REPLACE "/" ";" parts ${name})
  list(POP_BACK parts leaf)
  if(NOT leaf MATCHES "bundle" OR leaf MATCHES "^\\.")
    continue()
  endif()
  set(inside_bundle FALSE)
  foreach(part ${parts})
    if(part MATCHES "bundle" OR part MATCHES "^\\.")
      set(inside_bundle TRUE)
    endif()
  endforeach()
  if(inside_bundle)
    continue()
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*)
  set(out ${VESTREL_STREAMING_ASSETS_DIR}/AssetBundles/${name})
  add_custom_command(
    OUTPUT ${out}
    COMMAND vestrel_pack bundle ${dir} ${out} ${name}
    DEPENDS vestrel_pack ${files}
    COMMENT "Packing bundle ${name}"
    VERBATIM)
  list(APPEND VESTREL_BUNDLE_FILES ${out})
endforeach()

set(resource_zip ${PROJECT_BINARY_DIR}/generated/resources.zip)
set(resource_cpp ${PROJECT_BINARY_DIR}/generated/ResourceArchive.cpp)
file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS ${VESTREL_CONTENT_DIR}/resources/*)
add_custom_command(
  OUTPUT ${resource_zip} ${resource_cpp}
  COMMAND vestrel_pack resources ${VESTREL_CONTENT_DIR}/resources ${resource_zip} ${resource_cpp}
  DEPENDS vestrel_pack ${resource_files}
  COMMENT "Packing the compiled-in resources"
  VERBATIM)

add_custom_target(vestrel_content DEPENDS ${VESTREL_BUNDLE_FILES} ${resource_zip} ${resource_cpp})
target_sources(vestrel_game PRIVATE ${resource_cpp})
add_dependencies(vestrel_game vestrel_content)

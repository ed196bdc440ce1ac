# Content: vestrel_pack turns content/ into the files the client loads.
#
# - Every folder below content/bundles whose name contains "bundle" is one bundle, named by its
#   path below content/bundles ("unitbundle", "quest/dailybundle"); it becomes the bundle file
#   ${VESTREL_STREAMING_ASSETS_DIR}/AssetBundles/<name>. Folders inside a bundle folder belong to
#   it; other folders ("quest") only group bundles.
# - The static-data exporter (vestrel_export) turns the packed bundles into their JSON records.
# - content/resources, with those records under "TextAssets/", becomes one archive, embedded into
#   every program that links the game through vestrel_link_libraries (the generated
#   ResourceArchive.cpp forms the object library vestrel_resources).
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

# The static-data records: vestrel_export reads the packed bundles and writes one JSON record per
# definition; the records are packed with content/resources under "TextAssets/", so the records
# the client carries always match its bundles. The folder is emptied first: a record of an asset
# removed since must not linger.
set(exported_dir ${PROJECT_BINARY_DIR}/generated/exported)
set(exported_stamp ${PROJECT_BINARY_DIR}/generated/exported.stamp)
add_custom_command(
  OUTPUT ${exported_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${exported_dir}
  COMMAND vestrel_export ${VESTREL_STREAMING_ASSETS_DIR}/AssetBundles ${exported_dir}/TextAssets
  COMMAND ${CMAKE_COMMAND} -E touch ${exported_stamp}
  DEPENDS vestrel_export ${VESTREL_BUNDLE_FILES}
  COMMENT "Exporting the static-data records of the bundles"
  VERBATIM)

set(resource_staging ${PROJECT_BINARY_DIR}/generated/resources)
set(resource_zip ${PROJECT_BINARY_DIR}/generated/resources.zip)
set(resource_cpp ${PROJECT_BINARY_DIR}/generated/ResourceArchive.cpp)
file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS ${VESTREL_CONTENT_DIR}/resources/*)
add_custom_command(
  OUTPUT ${resource_zip} ${resource_cpp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${resource_staging}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VESTREL_CONTENT_DIR}/resources ${resource_staging}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${exported_dir} ${resource_staging}
  COMMAND vestrel_pack resources ${resource_staging} ${resource_zip} ${resource_cpp}
  DEPENDS vestrel_pack ${resource_files} ${exported_stamp}
  COMMENT "Packing the compiled-in resources"
  VERBATIM)

add_custom_target(vestrel_content DEPENDS ${VESTREL_BUNDLE_FILES} ${resource_zip} ${resource_cpp})
# The embedded resources are their own object library, linked into every program by
# vestrel_link_libraries; the exporter links the game without them, since they are made from its
# output.
add_library(vestrel_resources OBJECT ${resource_cpp})
target_link_libraries(vestrel_resources PRIVATE vestrel_options)
add_dependencies(vestrel_resources vestrel_content)

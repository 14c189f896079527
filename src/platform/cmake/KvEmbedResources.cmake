# kv_embed_resources(<target> <dir> [DEPENDS <file>...])
#
# Embeds every file of <dir>/<TYPE>/ into <target> (a shared library or a program) as a
# resource that FindResourceW(module, name, type) finds, module being the target's own module.
#   <TYPE>  a number, a standard type name (BITMAP, ICON, MENU, DIALOG, STRING, RCDATA, HTML,
#           MANIFEST) or any other type name such as GIFS.
#   name    the file's stem when it is a number ("361.bmp" is resource 361), else the whole file
#           name ("BLACKEMPTY.GIF"); names compare without regard to case.
# DEPENDS names files that a build step writes into <dir>, so that the embedding follows them.
# Include this file with include(${CMAKE_SOURCE_DIR}/src/platform/cmake/KvEmbedResources.cmake).
set(KV_EMBED_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResourcesScript.cmake CACHE INTERNAL "script that writes the embedded resources source")

function(kv_embed_resources target dir)
  cmake_parse_arguments(A "" "" "DEPENDS" ${ARGN})
  get_filename_component(dir ${dir} ABSOLUTE)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${dir}/*)
  list(APPEND inputs ${A_DEPENDS})
  list(REMOVE_DUPLICATES inputs)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -DOUT=${output} -P ${KV_EMBED_RESOURCES_SCRIPT}
    DEPENDS ${inputs} ${KV_EMBED_RESOURCES_SCRIPT}
    COMMENT "Embedding the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

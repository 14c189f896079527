# kv_compile_resources(<target> <dir>)
#
# Compiles the resource sources below <dir> with kvrc and embeds the results into <target> through
# kv_embed_resources, so that FindResourceW on the target's module finds them:
#   dialogs/<id>.dialog          dialog template <id>                 (RT_DIALOG)
#   strings/<language>.strings   the language's string table          (type "STRINGS", name <language>)
#   bitmaps/<id>.pixmap, .bmp    bitmap <id>                          (RT_BITMAP)
#   gifs/<name>.gif              picture "<name>.gif"                 (type "GIFS")
#   manifests/<id>.manifest      manifest <id>                        (RT_MANIFEST)
# A source with a mistake fails the build with its file and line.
function(kv_compile_resources target dir)
  get_filename_component(dir ${dir} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/compiledresources)
  set(kinds dialogs DIALOG strings STRINGS bitmaps BITMAP gifs GIFS manifests MANIFEST)
  set(outputs)
  while(kinds)
    list(POP_FRONT kinds folder type)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/${folder}/*)
    file(MAKE_DIRECTORY ${out}/${type})
    foreach(source IN LISTS sources)
      get_filename_component(name ${source} NAME)
      get_filename_component(stem ${source} NAME_WE)
      # Numbered resources are named by their number, pictures by their file name.
      if(folder STREQUAL "gifs")
        set(output ${out}/${type}/${name})
      else()
        set(output ${out}/${type}/${stem})
      endif()
      add_custom_command(
        OUTPUT ${output}
        COMMAND kvrc ${source} ${output}
        DEPENDS kvrc ${source}
        COMMENT "Compiling resource ${folder}/${name}"
        VERBATIM)
      list(APPEND outputs ${output})
    endforeach()
  endwhile()
  # Results of sources that are gone must not be embedded any more.
  file(GLOB_RECURSE previous ${out}/*)
  foreach(file IN LISTS previous)
    if(NOT file IN_LIST outputs)
      file(REMOVE ${file})
    endif()
  endforeach()
  kv_embed_resources(${target} ${out} DEPENDS ${outputs})
endfunction()

# Pictures, object files, layouts and frame files of the sample, made from the text sources in
# sample/images, sample/objects and sample/layouts:
#
#   images/<Folder>/<name>.txt       -> Resource/Texture/<Folder>/<name>.png  (tessel_imagegen)
#   images/<Folder>/<name>.frm.txt   -> Resource/Texture/<Folder>/<name>.frm  (tessel_objc)
#   objects/<Folder>/<name>.txt      -> Resource/Object/<Folder>/<name>.tsobj (tessel_objc)
#   layouts/<name>.txt               -> Resource/Layout/<name>.tslay          (tessel_objc)
#
# Included from sample/CMakeLists.txt; leaves the outputs in SAMPLE_OBJECT_OUTPUTS.

set(sample_root ${CMAKE_CURRENT_LIST_DIR}/..)
set(sample_resource ${TESSEL_GAME_DIR}/Resource)
# The tools may run in a sanitized tree, where fontconfig's caches read as leaks.
set(sample_tool_env ${CMAKE_COMMAND} -E env
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp)
set(SAMPLE_OBJECT_OUTPUTS)

# One output made by `tool` (a target) from `source`.
macro(sample_object_output tool source output)
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${sample_tool_env} $<TARGET_FILE:${tool}> ${source} ${output}
    DEPENDS ${source} ${tool}
    COMMENT "Making ${output}"
    VERBATIM)
  list(APPEND SAMPLE_OBJECT_OUTPUTS ${output})
endmacro()

file(GLOB_RECURSE sample_images RELATIVE ${sample_root}/images CONFIGURE_DEPENDS
     ${sample_root}/images/*.txt)
foreach(relative ${sample_images})
  string(REGEX REPLACE "\\.txt$" "" stem ${relative})
  if(stem MATCHES "\\.frm$")
    sample_object_output(tessel_objc ${sample_root}/images/${relative}
                         ${sample_resource}/Texture/${stem})
  else()
    sample_object_output(tessel_imagegen ${sample_root}/images/${relative}
                         ${sample_resource}/Texture/${stem}.png)
  endif()
endforeach()

file(GLOB_RECURSE sample_objects RELATIVE ${sample_root}/objects CONFIGURE_DEPENDS
     ${sample_root}/objects/*.txt)
foreach(relative ${sample_objects})
  string(REGEX REPLACE "\\.txt$" ".tsobj" output ${relative})
  sample_object_output(tessel_objc ${sample_root}/objects/${relative}
                       ${sample_resource}/Object/${output})
endforeach()

file(GLOB sample_layouts RELATIVE ${sample_root}/layouts CONFIGURE_DEPENDS
     ${sample_root}/layouts/*.txt)
foreach(relative ${sample_layouts})
  string(REGEX REPLACE "\\.txt$" ".tslay" output ${relative})
  sample_object_output(tessel_objc ${sample_root}/layouts/${relative}
                       ${sample_resource}/Layout/${output})
endforeach()

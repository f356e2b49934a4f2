# Copies the shipped resources tree into the program folder. Files the program
# writes at run time (settings, lists) are left alone when they already exist
# in the program folder, so a rebuild never resets a user's state.
file(GLOB_RECURSE _files RELATIVE ${SRC} ${SRC}/*)
foreach(_f ${_files})
  set(_dst ${DST}/${_f})
  get_filename_component(_dir ${_dst} DIRECTORY)
  file(MAKE_DIRECTORY ${_dir})
  if(NOT EXISTS ${_dst} OR ${SRC}/${_f} IS_NEWER_THAN ${_dst})
    file(COPY_FILE ${SRC}/${_f} ${_dst})
  endif()
endforeach()
foreach(_d data saves gfx snd dict library plugins progs)
  file(MAKE_DIRECTORY ${DST}/${_d})
endforeach()

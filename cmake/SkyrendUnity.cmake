# Unity builds (CMAKE_UNITY_BUILD, on in the ci and release presets): a target compiles its sources in batches
# of CMAKE_UNITY_BUILD_BATCH_SIZE files, one translation unit a batch, so the headers and templates the files
# share are parsed and instantiated once a batch instead of once a file. A batch is one translation unit, so
# the file-local names of its files (anonymous namespaces, `static`, `using` aliases) must differ. The files
# listed in SkyrendUnityAlone.txt reuse a name that another file of their target defines and compile on their
# own; a new file that clashes goes on the list too, or takes a distinct name.

function(_skyrend_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _skyrend_targets_under(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Marks the listed files of every target under the source tree to compile on their own.
function(skyrend_compile_alone_in_unity_builds)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  set(list_file ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/SkyrendUnityAlone.txt)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} alone REGEX "^[^#]")
  list(TRANSFORM alone PREPEND ${PROJECT_SOURCE_DIR}/)
  _skyrend_targets_under(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
      if(path IN_LIST alone)
        set_source_files_properties(${path} TARGET_DIRECTORY ${target}
                                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()

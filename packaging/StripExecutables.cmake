# Run by CPack on the staged package tree before it is packed: strips the executables of
# their symbols and of the .comment and .note sections, as Debian's own packaging tools do.
# The tree holds one folder for each package (component) or the prefix itself.
file(GLOB_RECURSE executables LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
list(FILTER executables INCLUDE REGEX "/bin/[^/]+$")
if(NOT executables)
  message(FATAL_ERROR "no executable to strip under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(executable IN LISTS executables)
  execute_process(
    COMMAND "${CPACK_RTFPRISM_STRIP}" --remove-section=.comment --remove-section=.note
            "${executable}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip failed on ${executable}")
  endif()
endforeach()

# cmake -DROOT=<source dir> -P CheckWording.cmake
# Fails when a source, test, script, CMake or text file speaks of the documents the
# code was written from instead of about the code: their sections (a capitalised
# section word with a number, after a determiner, possessive or saying something),
# their files, the document itself, or a work item's tag. Comments say what the code
# does and why. Ordinary English passes: "part of", a sentence that starts with "Part
# of", a type named Part, "spec" as a word of the code (an image spec), texture pieces.
set(folders platform midp defaultpkg shell tools tests bench fuzz scripts cmake data .ci)
set(globs "")
foreach(folder ${folders})
  foreach(pattern *.h *.cpp *.c *.cmake *.txt *.tbl *.md *.cfg *.sh *.py)
    list(APPEND globs "${ROOT}/${folder}/${pattern}")
  endforeach()
endforeach()
file(GLOB_RECURSE files ${globs})
# The top folder's own files (not those of build folders below it), and scripts
# without an extension.
file(GLOB top "${ROOT}/CMakeLists.txt" "${ROOT}/*.md" "${ROOT}/scripts/*" "${ROOT}/.ci/*")
list(APPEND files ${top})
list(REMOVE_DUPLICATES files)
# The fuzz corpus is bytes, not words.
list(FILTER files EXCLUDE REGEX "/fuzz/corpus/")

# CMake's regular expressions know no word boundary: B and E stand in for one.
set(B "(^|[^A-Za-z0-9_])")
set(E "([^A-Za-z0-9_]|$)")
set(section "Parts?")
set(determiners "the|The|this|This|that|That|these|These|each|Each|every|Every|its|Its|a|an|our|one|whose|which|other|earlier|later|previous|next|same|another|in|of|by|per|see|See|from|under|to")
set(verbs "says|say|asks|ask|requires|require|describes|names|lists|defines|wants|gives|calls|holds|allows|forbids")
set(rules
  "${B}${section}[ \t]+[0-9]"                      # a numbered section
  "${B}(${determiners})[ \t]+${section}${E}"       # one named as a proper noun
  "${B}${section}'"                                # possessive
  "${B}${section}[ \t]+(${verbs})${E}"             # one that says or asks
  "${B}[Pp]iece-[0-9]"                             # the documents' files
  "${B}[Tt]he[ \t]+spec(ification)?${E}"
  "${B}B[0-9]+-[0-9]+${E}"                          # a work item's tag
  "${B}[Ii]ssue[ \t]+#?[0-9]")
set(failures "")
foreach(file ${files})
  if(IS_DIRECTORY "${file}")
    continue()
  endif()
  # A cheap first pass; the rules then look at the few lines it lets through.
  file(STRINGS "${file}" lines REGEX "Part|[Pp]iece-|[Ss]pec|B[0-9]|[Ii]ssue")
  foreach(line ${lines})
    foreach(rule ${rules})
      if(line MATCHES "${rule}")
        file(RELATIVE_PATH relative "${ROOT}" "${file}")
        string(STRIP "${line}" line)
        string(APPEND failures "  ${relative}: ${line}\n")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "comments that speak of their sources instead of the code:\n${failures}")
endif()

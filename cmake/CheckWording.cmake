# cmake -DROOT=<source dir> -P CheckWording.cmake
# Fails when a source, test, script, CMake or text file speaks of the documents the
# code was written from instead of about the code: their sections (a section word with
# a number, after a determiner, possessive or saying something; a dotted section
# number after any word that names a section or the document; a numbered subsystem),
# their files, the document itself by name, or a work item's tag. Comments say what
# the code does and why. Ordinary English passes: "part of", a sentence that starts
# with "Part of", a type named Part or stadiumParts, "spec" as a word of the code (an
# image spec, this spec), texture pieces ("piece 3"), and other formats' standards
# (PNG's, deflate's, "RFC 1951, section 3.2.6").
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
# A section's number as the documents write it: 3.114, 0.5; and the three-digit form
# that sets it apart from other documents' sections (3.2.6).
set(dotted "[0-9]+\\.[0-9]+")
set(subsection "[0-9]+\\.[0-9][0-9][0-9]")
set(rules
  "${B}${section}[ \t]+[0-9]"                      # a numbered section
  "${B}(${determiners})[ \t]+${section}${E}"       # one named as a proper noun
  "${B}${section}'"                                # possessive
  "${B}${section}[ \t]+(${verbs})${E}"             # one that says or asks
  "${B}(PARTS?|[Pp]arts?)[ \t]*${dotted}"          # a dotted section number, any case
  "${B}PARTS?[ \t]+[0-9]"
  "${B}([Ss]ections?|[Ss]ecs?\\.|[Cc]hapters?|[Cc]lauses?|[Rr]equirements?)[ \t]*${subsection}"
  "§[ \t]*[0-9]"
  "${B}[Ss]ubsystems?[ \t]+[0-9]"                  # the documents' numbered subsystems
  "${B}[Pp]iece-[0-9]"                             # the documents' files
  "${B}[Pp]ieces?[ \t_]*0[0-9]${E}"
  "${B}[Oo]verview\\.md${E}"
  "${B}[Tt]he[ \t]+spec(ification)?${E}"           # the document itself
  "${B}([Oo]ur|[Pp]er|[Ss]ee)[ \t]+spec(ification)?s?${E}"
  "${B}(this|This|that|That|these|These|in|In|by|By|from|From|under|Under|to|To)[ \t]+specifications?${E}"
  "${B}[Ss]pec(ification)?s?[ \t.:]*${dotted}"     # the document with a section number
  "${B}[Ss]pecifications?[ \t]+[0-9]"
  "${B}B[0-9]+-[0-9]+${E}"                          # a work item's tag
  "${B}([Ii]ssue|[Tt]icket)[ \t]+#?[0-9]")
# Other formats' standards named by that word (PNG's, deflate's), taken out of a line
# before the rules look at it.
set(formats "[A-Z][A-Za-z0-9]*[A-Z0-9]|deflate|inflate|zlib|libpng")
set(allowed
  "${B}[Tt]he[ \t]+spec(ification)?s?[ \t]+of[ \t]+(the[ \t]+)?(${formats})${E}"
  "${B}(${formats})('s)?[ \t]+spec(ification)?s?${E}")
set(failures "")
foreach(file ${files})
  if(IS_DIRECTORY "${file}")
    continue()
  endif()
  # A cheap first pass; the rules then look at the few lines it lets through.
  file(STRINGS "${file}" lines ENCODING UTF-8 REGEX "Part|PART|[Pp]art[ \t]*[0-9]|[Pp]iece|[Ss]pec|[Ss]ubsystem|§|[Oo]verview|[Ss]ection|[Ss]ec\\.|[Cc]hapter|[Cc]lause|[Rr]equirement|B[0-9]|[Ii]ssue|[Tt]icket")
  foreach(line ${lines})
    set(words "${line}")
    foreach(pattern ${allowed})
      string(REGEX REPLACE "${pattern}" "\\1" words "${words}")
    endforeach()
    foreach(rule ${rules})
      if(words MATCHES "${rule}")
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

# cmake -DIN=<file> -DOUT=<file> -DFROM=<a;b> -DTO=<a';b'> -P replace.cmake
# Writes IN to OUT with each text of FROM replaced by the text at the same place in TO; fails
# when one of them does not occur, so that a renamed element cannot be missed silently.
file(READ ${IN} text)
list(LENGTH FROM count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET FROM ${i} from)
  list(GET TO ${i} to)
  string(FIND "${text}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${IN} does not hold ${from}")
  endif()
  string(REPLACE "${from}" "${to}" text "${text}")
endforeach()
file(WRITE ${OUT} "${text}")

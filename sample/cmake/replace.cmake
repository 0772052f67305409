# cmake -DIN=<file> -DOUT=<file> -DFROM=<text> -DTO=<text> -P replace.cmake
# Writes IN to OUT with every FROM replaced by TO; fails when FROM does not occur.
file(READ ${IN} text)
string(FIND "${text}" "${FROM}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${IN} does not hold ${FROM}")
endif()
string(REPLACE "${FROM}" "${TO}" text "${text}")
file(WRITE ${OUT} "${text}")

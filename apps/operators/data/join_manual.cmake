# cmake -DHEAD=... -DFRAGMENT=... -DOUTPUT=... -P join_manual.cmake
# Writes the head source (the manual's title and chapters) and then the
# fragment into OUTPUT, a line end between them.
file(READ ${HEAD} head)
file(READ ${FRAGMENT} fragment)
if(NOT head MATCHES "\n$")
  string(APPEND head "\n")
endif()
file(WRITE ${OUTPUT} "${head}${fragment}")

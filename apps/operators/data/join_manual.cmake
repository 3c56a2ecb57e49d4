# cmake -DTITLE=... -DFRAGMENT=... -DOUTPUT=... -P join_manual.cmake
# Writes the title source followed by the fragment into OUTPUT.
file(READ ${TITLE} title)
file(READ ${FRAGMENT} fragment)
file(WRITE ${OUTPUT} "${title}${fragment}")

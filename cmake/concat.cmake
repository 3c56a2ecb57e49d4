# cmake -DOUTPUT=file -DINPUTS="a;b;c" -P concat.cmake
# Writes the inputs one after the other into OUTPUT (a data file's source
# made of parts that live beside the programs they belong to).
file(WRITE ${OUTPUT} "")
foreach(input ${INPUTS})
  file(READ ${input} text)
  file(APPEND ${OUTPUT} "${text}")
endforeach()

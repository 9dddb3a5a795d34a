# cmake -DOUT=FILE -DIN=A;B;C -P concat.cmake: OUT becomes A, B and C joined.
set(_text "")
foreach(_f ${IN})
  file(READ ${_f} _part)
  string(APPEND _text "${_part}")
endforeach()
file(WRITE ${OUT} "${_text}")

~V
VERS. 2.0 :
WRAP. NO :
~W
NULL. -999.25 :
~C
TDEP  ..1IN      :  0.1-in
GR.GAPI :
~A
10 1
12000 2

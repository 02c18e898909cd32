~V
VERS. 2.0 :
WRAP. NO :
~W
NULL. -999.25 :
~C
DEPT.FT.US :
GR.GAPI :
~A
3937 1
7874 2

~V
VERS. 2.0 :
WRAP. NO :
~W
NULL. -999.25 :
~C
DEPT.M :
GR.GAPI :
~A
1.5  10.25
2.5  1,5
3.5  -999,25

~V
VERS. 2.0 :
WRAP. NO :
~W
NULL. -999.25 :
~C
DEPT.M :
A.U :
B.U :
C.U :
~A
+1  1.5E+02  -2.5e-3  +.5
2.  1e400    0x10     1E5
3   -.25     5.       +-1

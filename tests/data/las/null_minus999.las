~V
VERS. 2.0 :
WRAP. NO :
~W
NULL. -999 : NULL VALUE
~C
DEPT.M :
V.U :
~A
1 -999
2 -999.00
3 -999.25

~V
VERS. 2.0 :
WRAP. NO :
~W
NULL. -999.25 :
~A
1 10 100
2 -999.25 200

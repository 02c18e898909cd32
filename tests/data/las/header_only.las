~V
VERS. 2.0 :
WRAP. NO :
~W
STRT.M 100 :
STOP.M 200 :
NULL. -999.25 :
~C
DEPT.M : Depth
GR.GAPI : Gamma


# exported by hand
~V

VERS. 2.0 :
  # a comment in the header
WRAP. NO :
~W
NULL. -999.25 :

~C
DEPT.M :
V.U :
~A
1 10

# a comment in the data
2 20
   
3 30

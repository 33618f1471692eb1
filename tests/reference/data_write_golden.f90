! Writes the files that VELTA's data writers must produce for a small data set, with
! gfortran's own editing, so that the expected bytes never come from VELTA itself.
! The data set: quarterly from 1965 Q3, six observations of two variables holding a
! zero, small negative values, 1.5E12 and the missing value (9.0E30 in single
! precision, widened to double).
!   data_write_by_obs.txt       by observation, whole data: per observation (4G19.10)
!   data_write_by_var.txt       by variable, whole data: per variable (4G19.10)
!   data_write_seq.txt          sequential, whole data: (I5,A8,I3,2I7) then (4G19.10)
!   data_write_seq_window.txt   sequential over 196504..196603
!   data_write_gdp.qvf          QVF files: (A8), (4I8), then the values in VELTA's free
!   data_write_consumpt.qvf     format, three to a record: a blank, then per value
!                               G25.15E3 with the exponent letter D instead of E
!   data_write_graph.txt        graph file of CONSUMPT and GDP over 196503..196602:
!                               integers as a blank and I12, the title as a blank and
!                               the text, names (A8), values (F15.6), or the free
!                               format item above where F15.6 overflows
! Records end with LF; VELTA writes CR LF, which the tests drop before comparing.
program data_write_golden
  implicit none
  integer, parameter :: n = 6, nv = 2
  character(len=8), parameter :: names(nv) = [character(len=8) :: 'GDP', 'CONSUMPT']
  double precision :: x(n, nv), missing
  integer :: i, k, code(n)

  missing = dble(9.0e30)
  x(:, 1) = [1.25d0, 0.0d0, -3.5d-7, 1.5d12, missing, 100.0d0]
  x(:, 2) = [123456.789d0, -0.25d0, 0.0d0, 2.0d0 / 3.0d0, -1.0d-20, 7.0d0]
  do i = 1, n
    code(i) = 100 * (1965 + (i + 1) / 4) + mod(i + 1, 4) + 1
  end do

  open (10, file='data_write_by_obs.txt', status='replace')
  do i = 1, n
    write (10, '(4G19.10)') (x(i, k), k = 1, nv)
  end do
  close (10)

  open (10, file='data_write_by_var.txt', status='replace')
  do k = 1, nv
    write (10, '(4G19.10)') (x(i, k), i = 1, n)
  end do
  close (10)

  open (10, file='data_write_seq.txt', status='replace')
  do k = 1, nv
    write (10, '(I5,A8,I3,2I7)') k, names(k), 0, code(1), code(n)
    write (10, '(4G19.10)') (x(i, k), i = 1, n)
  end do
  close (10)

  open (10, file='data_write_seq_window.txt', status='replace')
  do k = 1, nv
    write (10, '(I5,A8,I3,2I7)') k, names(k), 0, code(2), code(5)
    write (10, '(4G19.10)') (x(i, k), i = 2, 5)
  end do
  close (10)

  call qvf('data_write_gdp.qvf', 1)
  call qvf('data_write_consumpt.qvf', 2)

  open (10, file='data_write_graph.txt', status='replace')
  write (10, '(1X,I12)') 4
  write (10, '(1X,A)') 'TIME SERIES FOR ' // names(2)
  write (10, '(1X,I12)') 4
  write (10, '(1X,I12)') 2
  write (10, '(A8)') names(2)
  write (10, '(A8)') names(1)
  write (10, '(1X,I12)') code(1)
  write (10, '(1X,I12)') code(4)
  do k = 2, 1, -1
    do i = 1, 4
      write (10, '(A)') graph_value(x(i, k))
    end do
  end do
  close (10)

contains

  ! One value as VELTA's free format writes a double: G25.15E3 with the letter D.
  function free_item(v) result(item)
    double precision, intent(in) :: v
    character(len=25) :: item
    integer :: p
    write (item, '(G25.15E3)') v
    p = index(item, 'E')
    if (p > 0) item(p:p) = 'D'
  end function free_item

  function graph_value(v) result(rec)
    double precision, intent(in) :: v
    character(len=:), allocatable :: rec
    character(len=15) :: f
    write (f, '(F15.6)') v
    if (index(f, '*') > 0) then
      rec = ' ' // free_item(v)
    else
      rec = f
    end if
  end function graph_value

  subroutine qvf(file, k)
    character(len=*), intent(in) :: file
    integer, intent(in) :: k
    integer :: i, j
    character(len=:), allocatable :: rec
    open (11, file=file, status='replace')
    write (11, '(A8)') names(k)
    write (11, '(4I8)') n, code(1) / 100, mod(code(1), 100), 4
    do i = 1, n, 3
      rec = ' '
      do j = i, min(i + 2, n)
        rec = rec // free_item(x(j, k))
      end do
      write (11, '(A)') rec
    end do
    close (11)
  end subroutine qvf

end program data_write_golden
